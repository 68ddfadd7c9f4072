/*
 * Snapshots the model in memory, builds knowledge base bytes by hand, and gives a test a folder of
 * its own. Bytes chained together in a FileBuilder go through writeFile into a TempDir path, and
 * currentState() taken before and after a read shows whether the model changed.
 */
#include "kbfile_helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero::testing {

// Texts compare by value but records by address, so a model rebuilt elsewhere with the same words
// counts as changed. blockCount shows blocks left behind.
ModelState currentState() {
    return {currentTexts(), contextText, decisions, questions, rules, blockCount};
}

// Low byte first: 32767 (0x7FFF) becomes FF 7F.
FileBuilder& FileBuilder::u16(uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
    return *this;
}

FileBuilder& FileBuilder::text(const std::string& text) {
    u16(static_cast<uint16_t>(text.size()));
    bytes += text;
    return *this;
}

FileBuilder& FileBuilder::raw(const std::string& raw) {
    bytes += raw;
    return *this;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string dataFile(const char* name) {
    return std::string(INFERO_TEST_DATA) + "/" + name;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "infero-kbfile-XXXXXX").string();
    // mkdtemp fills in the name inside pattern and returns a pointer to it, so path must copy it
    // before pattern goes.
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) ADD_FAILURE() << "cannot create " << pattern;
    path = made == nullptr ? "/nonexistent" : made;
}

TempDir::~TempDir() {
    // Folders a test locked must be opened again before their files can go.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A folder is visited before it is entered, so it is opened in time. Links are passed over
    // because permissions() would change what they point to.
    for (fs::recursive_directory_iterator it(path, ignored), end; it != end; it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

std::vector<std::string> TempDir::entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace infero::testing
