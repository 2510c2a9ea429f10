#include "rules/rule_delegates.h"

#include "common/int_text.h"
#include "rules/list_items.h"
#include "rules/rule_grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace sw {

namespace {
// Items a drop-down shows at once; lists no longer than this open with their
// drop-down shown.
constexpr int List_Delegate_Rows = 20;
} // namespace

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
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setMaxLength(32767); // the widget's largest
        Rule_Grid* grid = grid_;
        const QPersistentModelIndex at(index);
        connect(line, &QLineEdit::textEdited, grid, [grid, at](const QString& text) {
            if (at.isValid()) grid->Typed(at, text);
        });
    }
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
    // The style's own item puts its check box at the cell's left; the rule
    // grids show it centred. So the style draws the cell without it, then the
    // box in the middle.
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

List_Cell_Editor::List_Cell_Editor(const QStringList& items, QStringListModel* model, int popup_width,
                                   QWidget* parent)
    : QComboBox(parent), items_(items), popup_width_(popup_width) {
    setEditable(true);
    // Typed text never becomes an item of the shared list.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(model);
    setCompleter(nullptr); // the editor completes by itself, see Complete()
    setFrame(false);
    setMaxVisibleItems(List_Delegate_Rows);
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &List_Cell_Editor::Complete);
    // QComboBox reports arrow keys, the wheel and Enter in the line as
    // "activated" too; only a pick in the drop-down ends the edit.
    connect(this, &QComboBox::activated, this, [this] {
        if (!closing_popup_) return;
        closing_popup_ = false;
        emit Item_Picked(picked_with_);
    });
}

void List_Cell_Editor::Set_Cell_Text(const QString& text) {
    const qsizetype at = items_.indexOf(text);
    setCurrentIndex(static_cast<int>(at));
    if (at < 0) setEditText(text);
    lineEdit()->selectAll(); // the first key typed replaces the text
}

void List_Cell_Editor::showPopup() {
    // The drop-down opens on the item the text picks.
    if (const std::optional<qsizetype> at = Typed_List_Item(items_, currentText()))
        setCurrentIndex(static_cast<int>(*at));
    view()->setMinimumWidth(popup_width_);
    QComboBox::showPopup();
    // Without an item picked, the first one is marked, so that Enter takes what
    // is seen and Down goes to the second.
    if (currentIndex() < 0 && count() > 0) view()->setCurrentIndex(model()->index(0, modelColumn()));
}

void List_Cell_Editor::hidePopup() {
    QComboBox::hidePopup();
    // A pick in the drop-down hides it and then reports the pick, in the same
    // event; any later "activated" is not a pick.
    closing_popup_ = true;
    QTimer::singleShot(0, this, [this] { closing_popup_ = false; });
}

bool List_Cell_Editor::eventFilter(QObject* watched, QEvent* event) {
    // The drop-down takes Enter already as a shortcut override.
    const bool key_event = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == view() && key_event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (view()->isVisible()) { // once, for the override or the key press
                QComboBox::hidePopup();
                emit Edit_Cancelled();
            }
            return true;
        }
        picked_with_ = key;
    } else if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        picked_with_ = 0;
    }
    return QComboBox::eventFilter(watched, event);
}

void List_Cell_Editor::keyPressEvent(QKeyEvent* event) {
    // The combo box hands the keys on to its line; the arrow keys step from the
    // item the text picks.
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) break;
        Step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Step((event->key() == Qt::Key_PageUp ? -1 : 1) * (maxVisibleItems() - 1));
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        erasing_ = true;
        break;
    default:
        if (!event->text().isEmpty()) erasing_ = false;
        break;
    }
    QComboBox::keyPressEvent(event);
}

void List_Cell_Editor::Step(int delta) {
    if (items_.isEmpty()) return;
    const std::optional<qsizetype> at = Typed_List_Item(items_, currentText());
    const qsizetype from = at ? *at : currentIndex();
    const qsizetype to = from < 0 ? 0 : std::clamp<qsizetype>(from + delta, 0, items_.size() - 1);
    setCurrentIndex(static_cast<int>(to));
    setEditText(items_[to]);
    lineEdit()->selectAll(); // the next key typed starts a new search
}

void List_Cell_Editor::Complete(const QString& typed) {
    // After an erasing key the text stays as the user left it; otherwise the
    // rest of the picked item follows the cursor, selected, so that typing on
    // replaces it.
    if (erasing_ || typed.isEmpty() || lineEdit()->cursorPosition() != typed.size()) return;
    const std::optional<qsizetype> at = Typed_List_Item(items_, typed);
    if (!at) return;
    const QString& item = items_[*at];
    if (item.size() <= typed.size() || !item.startsWith(typed, Qt::CaseInsensitive)) return;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed + item.mid(typed.size()));
    lineEdit()->setSelection(static_cast<int>(typed.size()), static_cast<int>(item.size() - typed.size()));
}

List_Delegate::List_Delegate(Rule_Grid* grid, QStringList items)
    : Rule_Cell_Delegate(grid), items_(std::move(items)), model_(new QStringListModel(items_, this)) {}

void List_Delegate::Set_Items(QStringList items) {
    // Every opening of a window sets the same shared list again.
    if (items == items_) return;
    items_ = std::move(items);
    model_->setStringList(items_);
    widest_item_ = -1;
}

bool List_Delegate::Opens_Drop_Down() const {
    return !items_.isEmpty() && items_.size() <= List_Delegate_Rows;
}

int List_Delegate::Widest_Item(const QWidget* parent) const {
    if (widest_item_ < 0) {
        const QFontMetrics metrics = parent->fontMetrics();
        widest_item_ = 0;
        for (const QString& item : items_)
            widest_item_ = std::max(widest_item_, metrics.horizontalAdvance(item));
    }
    return widest_item_;
}

int List_Delegate::Popup_Width(const QWidget* parent) const {
    const QStyle* style = parent->style();
    // The item view's text margins, a scroll bar and the drop-down's frame,
    // with room for a menu-like style's padding.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                        2 * parent->fontMetrics().averageCharWidth();
    const int scroll_bar =
        items_.size() > List_Delegate_Rows ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int width = Widest_Item(parent) + margins + scroll_bar;
    // Never wider than the screen.
    const QScreen* screen = parent->screen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void List_Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // In a column narrower than its longest item the editor reaches over the
    // next cell, so that what is typed or picked shows whole; at the right edge
    // of the grid it reaches over the cell before instead.
    QStyleOptionComboBox box;
    box.initFrom(editor);
    box.editable = true;
    box.frame = false;
    const QSize text(Widest_Item(editor) + editor->fontMetrics().averageCharWidth(), editor->height());
    const int wanted = editor->style()->sizeFromContents(QStyle::CT_ComboBox, &box, text, editor).width();
    QRect area = editor->geometry();
    if (area.width() >= wanted) return;
    area.setWidth(wanted);
    if (const QWidget* viewport = editor->parentWidget(); viewport && area.right() >= viewport->width())
        area.moveRight(std::max(viewport->width() - 1, area.width() - 1));
    editor->setGeometry(area);
}

QWidget* List_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* editor = new List_Cell_Editor(items_, model_, Popup_Width(parent), parent);
    auto* self = const_cast<List_Delegate*>(this);
    // The drop-down had the keyboard, not the editor: the grid takes it back, so
    // that the keys go on where the user left them. A pick with Enter moves on
    // as Enter does elsewhere in the grid.
    connect(editor, &List_Cell_Editor::Item_Picked, self, [self, editor](int key) {
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!self->grid_) return;
        self->grid_->setFocus(Qt::PopupFocusReason);
        self->grid_->Jump_Next_Field(key);
    });
    connect(editor, &List_Cell_Editor::Edit_Cancelled, self, [self, editor] {
        emit self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        if (self->grid_) self->grid_->setFocus(Qt::PopupFocusReason);
    });
    return editor;
}

void List_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<List_Cell_Editor*>(editor))
        list->Set_Cell_Text(index.data(Qt::EditRole).toString());
}

void List_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* list = qobject_cast<List_Cell_Editor*>(editor);
    if (!list) return;
    // Text that picks no item stores nothing: the cell keeps its text, and the
    // grid tells why.
    const std::optional<qsizetype> at = Typed_List_Item(items_, list->currentText());
    if (!at) {
        if (grid_ && !Trim_Ctl(list->currentText()).isEmpty())
            grid_->List_Text_Refused(index, list->currentText());
        return;
    }
    const QString& item = items_[*at];
    if (item != index.data(Qt::EditRole).toString()) model->setData(index, item, Qt::EditRole);
}

} // namespace sw
