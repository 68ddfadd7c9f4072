// What the knowledge base file tests share: a view of the model's texts,
// a check that the model was left alone, file bytes, and temporary folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/model_texts.h"

namespace infero::testing {

// The model in the globals down to its blocks: a refused read must leave all of it.
struct ModelState {
    ModelTexts texts;
    const void* context;
    const void* decisions;
    const void* questions;
    const void* rules;
    int32_t blocks;
    bool operator==(const ModelState&) const = default;
};
ModelState currentState();

// Little-endian fields, for writing knowledge base files by hand.
struct FileBuilder {
    std::string bytes = "DXAQINFERO";
    FileBuilder& u16(uint16_t value);
    FileBuilder& text(const std::string& text);
    FileBuilder& raw(const std::string& raw);
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string dataFile(const char* name);

// A fresh folder for one test, removed with everything in it afterwards.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> entries() const { return entriesOf(path); }
    // The names in a folder, sorted.
    static std::vector<std::string> entriesOf(const std::string& folder);
};

}  // namespace infero::testing
