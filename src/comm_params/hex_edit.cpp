#include "comm_params/hex_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <optional>

namespace sw {

Hex_Edit::Hex_Edit(int max_chars, QWidget* parent) : QLineEdit(parent), max_chars_(max_chars) {
    // Dropped text would pass neither the key filter nor the limit.
    setAcceptDrops(false);
}

bool Hex_Edit::Accepts_Key(QChar c) {
    const char16_t u = c.unicode();
    return u <= 32 || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

void Hex_Edit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) Paste_Limited();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Delete is an editing key, not a typed character, although X11 gives it
    // the text "\x7f".
    if (!typed.isEmpty() && event->key() != Qt::Key_Delete) {
        const QChar c = typed.front();
        if (!Accepts_Key(c)) {
            event->accept(); // dropped
            emit Refused(c, false);
            return;
        }
        if (c.unicode() >= 32 && Room() <= 0) {
            event->accept(); // full
            emit Refused(c, true);
            return;
        }
        // What is typed shows in upper case; text already there keeps its case.
        if (c >= u'a' && c <= u'f') {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                            event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&upper);
            event->setAccepted(upper.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void Hex_Edit::Paste_Limited() {
    QString accepted;
    std::optional<QChar> refused;
    for (QChar c : QApplication::clipboard()->text()) {
        if (c.unicode() >= 32 && Accepts_Key(c))
            accepted.append(c.toUpper());
        else if (c.unicode() > 32 && !refused)
            refused = c; // line ends and other controls are not worth a word
    }
    const int room = std::max(0, Room());
    insert(accepted.left(room));
    if (refused)
        emit Refused(*refused, false);
    else if (accepted.size() > room)
        emit Refused(accepted.at(room), true);
}

void Hex_Edit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard paste would bypass the filter and the limit.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &Hex_Edit::Paste_Limited);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace sw
