// A fixture for the editing view: the real main window on the headless platform, documents
// loaded from files written by the test, and editing windows placed where the test wants them.
#pragma once

#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scratch path for this test.
    std::string PathFor(const std::string& name) const;
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);
    // A document holding the text (CR LF between lines), loaded through a file.
    TavEditBuffer* Document(const std::string& text);
    // An editing window on the document, attached, at the main window's client rectangle given.
    TavEditWindow* Show(TavEditBuffer* document, RECT at);
    void Focus(TavEditWindow* window);

    // Non-white pixels in a client rectangle of the window.
    int InkIn(HWND hwnd, RECT rect) const;
    // The client rectangle of the character cells columns [c1, c2) of view row r.
    static RECT Cells(const TavEditWindow* window, int row, int c1, int c2);
    std::vector<uint32_t> Pixels(HWND hwnd) const;

    // Message boxes shown from now on are answered with Enter and their texts kept in BoxTexts.
    void ExpectBoxes(int count);
    std::vector<std::string> BoxTexts;

    TestDriver driver;
    TavrinEdit* Main = nullptr;
    std::vector<std::unique_ptr<TavEditBuffer>> Documents;
    std::string Scratch;
    UINT NextId = 100;
};
