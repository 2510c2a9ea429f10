#pragma once
// The six buttons every rule window has, with their captions and the window's
// own hints.
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

namespace sw::test {

inline void Expect_Button_Row(const QWidget& w, const std::array<const char*, 6>& hints) {
    const char* names[] = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    const QStringList captions{"OK", "Cancel", "Delete Row", "Insert Row", "Copy Row", "Paste Row"};
    for (int i = 0; i < 6; ++i) {
        auto* b = w.findChild<QPushButton*>(names[i]);
        ASSERT_NE(b, nullptr) << names[i];
        EXPECT_EQ(b->text(), captions[i]) << names[i];
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(hints[i])) << names[i];
    }
}

} // namespace sw::test
