// The Builder's control ids and the commands its buttons stand for.
#pragma once

namespace infero {

enum : int {
    // Page buttons.
    ID_PAGE_CONTEXT = 101,
    ID_PAGE_DECISIONS = 102,
    ID_PAGE_QUESTIONS = 103,
    ID_PAGE_RULES = 104,
    // Rules page.
    ID_RULE_IF = 202,
    ID_RULE_THEN = 204,
    ID_RULE_WHY = 206,
    ID_RULE_STATUS = 207,  // whether the rule as typed compiles
    // Questions page.
    ID_QUESTION_TEXT = 301,
    ID_QUESTION_WHY = 303,
    ID_ANSWERS = 305,
    ID_ADD_ANSWER = 306,
    ID_REMOVE_ANSWER = 308,
    // Decisions and Context pages.
    ID_DECISION_TEXT = 401,
    ID_CONTEXT_TEXT = 502,
    // Navigation row.
    ID_ADD = 701,
    ID_ADD_LABEL = 702,
    ID_DEL = 703,
    ID_DEL_LABEL = 704,
    ID_RECORD_KIND = 705,
    ID_NUMBER_BOX = 706,
    ID_DISPLAY = 707,
    ID_PREVIOUS = 708,
    ID_NEXT = 710,
    // What a field cannot keep (characters, length).
    ID_NOTICE = 720
};

// The commands the navigation row's buttons send for each record page.
enum : int {
    CMD_ADD_RULE = 1129,
    CMD_DELETE_RULE = 1130,
    CMD_ADD_QUESTION = 1131,
    CMD_DELETE_QUESTION = 1132,
    CMD_INSERT_DECISION = 1133,
    CMD_DELETE_DECISION = 1134,
    CMD_NEXT_RULE = 1135,
    CMD_PREVIOUS_RULE = 1136,
    CMD_NEXT_QUESTION = 1137,
    CMD_PREVIOUS_QUESTION = 1138,
    CMD_NEXT_DECISION = 1139,
    CMD_PREVIOUS_DECISION = 1140,
    CMD_DISPLAY_DECISION = 1141,
    CMD_DISPLAY_QUESTION = 1142,
    CMD_DISPLAY_RULE = 203
};

// Insert dialog's results.
enum : int { INSERT_CANCELLED = -1, INSERT_AT_END = 0, INSERT_BEFORE_CURRENT = 1 };

}  // namespace infero
