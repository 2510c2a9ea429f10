#pragma once
// The widget side of the platform layer.
#include "core/platform.h"

class QWidget;

namespace sw {

// Message boxes with the error, warning or question icon, parented to the
// active window so they stay on top of the modal dialog that raised them.
class Qt_Messages : public Messages {
  public:
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    bool Confirm(const QString& text) override;
    void Show_Error_Text(const QString& text) override;
};

class Desktop_Url_Opener : public Url_Opener {
  public:
    void Open(const QUrl& url) override;
};

} // namespace sw
