#pragma once
// The widget side of the platform layer.
#include "core/platform.h"

class QWidget;

namespace sw {

class Language_Table;

// Message boxes with the error, warning or question icon, parented to the
// active window so they stay on top of the modal dialog that raised them.
// Their titles are read from `lang` when the box opens, so they follow a
// change of language.
class Qt_Messages : public Messages {
  public:
    explicit Qt_Messages(const Language_Table& lang) : lang_(lang) {}
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    bool Confirm(const QString& text) override;
    int Choose(const QString& text, const QStringList& choices) override;
    void Show_Error_Text(const QString& text) override;

  private:
    const Language_Table& lang_;
};

class Desktop_Url_Opener : public Url_Opener {
  public:
    void Open(const QUrl& url) override;
};

} // namespace sw
