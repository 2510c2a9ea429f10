#pragma once
// One category panel of a scrolling column: a header button that collapses and
// expands the panel, over a content area whose rows are placed by position.
#include <QWidget>

class QToolButton;

namespace sw {

class Collapsible_Panel : public QWidget {
    Q_OBJECT
  public:
    explicit Collapsible_Panel(QWidget* parent = nullptr);

    void Set_Caption(const QString& caption);
    QString Caption() const;

    // Parent of the panel's rows; positions are relative to its top-left corner,
    // directly below the header.
    QWidget* Content() const { return content_; }
    QToolButton* Header() const { return header_; }

    static constexpr int Header_Height = 24;

    // The expanded panel is the header plus `height` pixels of content.
    void Set_Content_Height(int height);
    int Expanded_Height() const { return Header_Height + content_height_; }

    bool Collapsed() const { return collapsed_; }
    void Set_Collapsed(bool collapsed);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Apply_Height();

    QToolButton* header_;
    QWidget* content_;
    int content_height_ = 0;
    bool collapsed_ = false;
};

} // namespace sw
