#pragma once
// Shared by the update window tests: a stand-in updater and a watch on showings.
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTimer>
#include <functional>

namespace sw::test {

// Puts an executable Ethernet_Update.exe into `exe_dir` that copies the
// operations file beside itself to seen_by_updater.xml and notes its argument
// count in updater_args.txt.
inline bool Place_Stand_In_Updater(const QString& exe_dir) {
    const QString path = exe_dir + QStringLiteral("/Ethernet_Update.exe");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            "cp \"$dir/Ethernet_Update.xml\" \"$dir/seen_by_updater.xml\"\n"
            "echo $# > \"$dir/updater_args.txt\"\n");
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Counts the showings of a dialog and closes it right after each one, so that a
// modal exec() returns.
class Show_Watch : public QObject {
  public:
    explicit Show_Watch(QDialog& dialog, std::function<void()> on_show = {})
        : dialog_(dialog), on_show_(std::move(on_show)) {
        dialog.installEventFilter(this);
    }
    int shows = 0;
    bool was_modal = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            ++shows;
            was_modal = dialog_.isModal();
            QTimer::singleShot(0, &dialog_, [this] {
                if (on_show_) on_show_();
                dialog_.reject();
            });
        }
        return false;
    }

  private:
    QDialog& dialog_;
    std::function<void()> on_show_;
};

} // namespace sw::test
