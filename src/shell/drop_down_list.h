#pragma once
// A drop-down list (no free text) that shows every item whole. A tab in an
// item's text shows as a space, in the list and in the closed box, while the
// item keeps its text character for character; the open list is at least as
// wide as its widest item, whatever the width of the box.
#include <QComboBox>

namespace sw {

class Drop_Down_List : public QComboBox {
    Q_OBJECT
  public:
    explicit Drop_Down_List(QWidget* parent = nullptr);

    // How an item's text is shown: each tab as a space.
    static QString Shown_Text(QString text);

    void showPopup() override;

  protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

  private:
    bool shown_text_delegate_ = false;
};

} // namespace sw
