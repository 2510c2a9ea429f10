#include "rules/rule_delegates.h"

#include "rules/rule_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace sw {

Rule_Cell_Delegate::Rule_Cell_Delegate(Rule_Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

bool Rule_Cell_Delegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && grid_ && grid_->Jump_Wanted(key)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->Jump_Next_Field(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* Text_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(32767); // the widget's largest
    return editor;
}

namespace {

QRect Indicator_Rect(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    QRect r(0, 0, w, h);
    r.moveCenter(option.rect.center());
    return r;
}

bool Is_Checked(const QModelIndex& index) {
    return index.data(Qt::EditRole).toString() == QLatin1String("Y");
}

void Toggle(QAbstractItemModel* model, const QModelIndex& index) {
    model->setData(index, Is_Checked(index) ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
}

} // namespace

void Check_Box_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionButton box;
    if (cell.widget) box.initFrom(cell.widget);
    box.rect = Indicator_Rect(option);
    box.state = QStyle::State_Enabled | (Is_Checked(index) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cell.widget);
}

bool Check_Box_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!(index.flags() & Qt::ItemIsEnabled)) return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        Toggle(model, index);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        Toggle(model, index);
        return true;
    }
    default:
        return false;
    }
}

List_Delegate::List_Delegate(Rule_Grid* grid, QStringList items)
    : Rule_Cell_Delegate(grid), items_(std::move(items)) {}

QWidget* List_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setFrame(false);
    combo->setMaxVisibleItems(20);
    // Picking an item ends the edit at once.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        auto* self = const_cast<List_Delegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    return combo;
}

void List_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) return;
    if (combo->count() == 0) combo->addItems(items_);
    combo->setCurrentIndex(static_cast<int>(items_.indexOf(index.data(Qt::EditRole).toString())));
}

void List_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || combo->currentIndex() < 0) return; // nothing picked: the cell keeps its text
    if (combo->currentText() != index.data(Qt::EditRole).toString())
        model->setData(index, combo->currentText(), Qt::EditRole);
}

} // namespace sw
