/*
 * Parses line-based menu text into popups and items, and builds a live menu bar from them. Lines
 * are taken one at a time, turned into a statement and applied to the menu being built, while one
 * flag remembers whether a popup is open. Loaded menus are kept by name for the rest of the run.
 * An action that can be chosen gets its command id as a property, by which it is found again
 * later, and sends that id to the target when triggered.
 */
#include "ui/menu.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <map>

#include "ui/messages.h"

namespace infero {

namespace {

constexpr const char* kCommandProperty = "inferoCommandId";

// "keyword", "keyword "text"" or "keyword number "text"".
struct Statement {
    QString keyword;
    int id = 0;
    QString text;
};

bool parseStatement(const QString& line, Statement& statement) {
    static const QRegularExpression form(R"re(^(\w+)(?:\s+(-?\d+))?(?:\s+"((?:[^"\\]|\\.)*)")?\s*$)re");
    QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) return false;
    statement.keyword = match.captured(1);
    // toInt gives 0 for a missing number and for one beyond int, and an item line with id 0 is
    // refused later.
    statement.id = match.captured(2).toInt();
    statement.text = match.captured(3);
    statement.text.replace(QRegularExpression(R"(\\(.))"), "\\1");
    return true;
}

// Apart from items, which may stand inside or outside a popup, a keyword counts only in the right
// popup state; so a nested popup or a stray "end" falls through to the error at the bottom.
bool apply(const Statement& statement, MenuTemplate& menu, bool& inPopup, QString& error) {
    if (menu.name.isEmpty()) {
        error = "the menu must begin with \"menu NAME\"";
        return false;
    }
    if (statement.keyword == "popup" && !inPopup) {
        menu.popups.push_back(MenuPopup{statement.text, {}});
        inPopup = true;
        return true;
    }
    if (statement.keyword == "end" && inPopup) {
        inPopup = false;
        return true;
    }
    if (statement.keyword == "item" && statement.id > 0) {
        if (inPopup) {
            menu.popups.back().items.push_back(MenuItem{statement.id, statement.text});
        } else {
            menu.popups.push_back(MenuPopup{statement.text, {}, statement.id});
        }
        return true;
    }
    if (statement.keyword == "separator" && inPopup) {
        menu.popups.back().items.push_back(MenuItem{});
        return true;
    }
    error = QString("a \"%1\" line out of place").arg(statement.keyword);
    return false;
}

void sendWhenTriggered(QAction* action, int id, QObject* target) {
    action->setProperty(kCommandProperty, id);
    // With target as the context object, Qt drops the connection when target is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(action, &QAction::triggered, target, [target, id] { sendCommand(target, id); });
}

}  // namespace

bool parseMenuTemplate(const QByteArray& text, MenuTemplate& result, QString* error) {
    MenuTemplate menu;
    bool inPopup = false;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = QString::fromUtf8(lines[number]).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith("menu ") && menu.name.isEmpty()) {
            menu.name = line.mid(5).trimmed();
            continue;
        }
        Statement statement;
        // Stays the message when parsing fails; apply replaces it with its own.
        QString problem = "cannot read the line";
        if (!parseStatement(line, statement) || !apply(statement, menu, inPopup, problem)) {
            if (error) *error = QString("line %1: %2").arg(number + 1).arg(problem);
            return false;
        }
    }
    if (menu.name.isEmpty() || inPopup) {
        if (error) *error = inPopup ? "a popup without its \"end\"" : "the menu has no \"menu NAME\" line";
        return false;
    }
    // Written only on success, so a failed parse leaves result as it was.
    result = std::move(menu);
    return true;
}

const MenuTemplate& menuTemplate(const char* name) {
    static std::map<QString, MenuTemplate> loaded;
    QString key = QString::fromLatin1(name);
    auto found = loaded.find(key);
    if (found != loaded.end()) return found->second;
    QFile file(QString(":/menus/%1.menu").arg(key));
    if (!file.open(QIODevice::ReadOnly)) qFatal("The menu %s is missing from the program.", name);
    MenuTemplate menu;
    QString error;
    if (!parseMenuTemplate(file.readAll(), menu, &error))
        qFatal("The menu %s is damaged: %s", name, qPrintable(error));
    // References to map elements stay valid as others are added, and nothing is erased here, so
    // callers may keep the one they get.
    return loaded.emplace(key, std::move(menu)).first->second;
}

void buildMenuBar(QMenuBar* bar, const MenuTemplate& menu, QObject* target) {
    for (const MenuPopup& popup : menu.popups) {
        if (popup.id != 0) {
            sendWhenTriggered(bar->addAction(popup.text), popup.id, target);
            continue;
        }
        QMenu* dropDown = bar->addMenu(popup.text);
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                dropDown->addSeparator();
                continue;
            }
            sendWhenTriggered(dropDown->addAction(item.text), item.id, target);
        }
    }
}

QAction* menuAction(QMenuBar* bar, int id) {
    const QList<QAction*> actions = bar->findChildren<QAction*>();
    for (QAction* action : actions) {
        // An action without the property reads as 0, so id 0 would match a separator or a
        // drop-down's own action; pass a positive id.
        if (action->property(kCommandProperty).toInt() == id) return action;
    }
    return nullptr;
}

}  // namespace infero
