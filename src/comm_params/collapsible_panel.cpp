/*
 * Places a checkable header button at the top and a content widget directly below it, and
 * resizeEvent keeps both at the panel's full width. The panel's fixed height follows the collapsed
 * state: the header alone when collapsed, or the header plus the content height when expanded.
 */
#include "comm_params/collapsible_panel.h"

#include <QResizeEvent>
#include <QToolButton>

namespace sw {

Collapsible_Panel::Collapsible_Panel(QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), content_(new QWidget(this)) {
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setAutoRaise(false);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setStyleSheet(QStringLiteral("QToolButton { text-align: left; font-weight: bold; }"));
    // clicked passes the button's new checked state, and checked means expanded.
    connect(header_, &QToolButton::clicked, this, [this](bool expanded) { Set_Collapsed(!expanded); });
    content_->move(0, Header_Height);
    Apply_Height();
}

void Collapsible_Panel::Set_Caption(const QString& caption) {
    header_->setText(caption);
}

QString Collapsible_Panel::Caption() const {
    return header_->text();
}

void Collapsible_Panel::Set_Content_Height(int height) {
    content_height_ = height;
    Apply_Height();
}

void Collapsible_Panel::Set_Collapsed(bool collapsed) {
    if (collapsed == collapsed_) return;
    collapsed_ = collapsed;
    // The button is set here too, so that a call from the program leaves its check and arrow
    // matching the state.
    header_->setChecked(!collapsed);
    header_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    content_->setVisible(!collapsed);
    Apply_Height();
}

void Collapsible_Panel::Apply_Height() {
    content_->resize(width(), content_height_);
    // With a content height of 120, the panel is 144 pixels high when expanded and 24 when
    // collapsed.
    setFixedHeight(collapsed_ ? Header_Height : Expanded_Height());
}

void Collapsible_Panel::resizeEvent(QResizeEvent* event) {
    header_->setGeometry(0, 0, event->size().width(), Header_Height);
    content_->setGeometry(0, Header_Height, event->size().width(), content_height_);
    QWidget::resizeEvent(event);
}

} // namespace sw
