// Linked into the start-up probes (the configurator's own main, and the bare
// floor application): the program ends at the first moment the event loop is
// free after its first window has painted, so that a run measures start-up
// through to an idle, painted launcher and nothing more. Before it ends it
// writes its peak resident memory (kB) to the file that
// SW52L07_BENCH_PEAK_RSS_FILE names: the parent cannot learn it, as a child's
// peak counts the parent's memory it was started from.
//
// With SW52L07_BENCH_BUILD_ALL set, every window that builds its controls on
// demand (the configurator's, through Ensure_Built) builds them before the
// program ends, so that the peak is that of a session that opened them all.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

void Write_Peak_Rss() {
    const QString target = qEnvironmentVariable("SW52L07_BENCH_PEAK_RSS_FILE");
    QFile status(QStringLiteral("/proc/self/status"));
    if (target.isEmpty() || !status.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:")) continue;
        QFile out(target);
        if (out.open(QIODevice::WriteOnly)) out.write(line.mid(6).trimmed().split(' ').value(0));
    }
}

void Build_Every_Window() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->metaObject()->indexOfMethod("Ensure_Built()") >= 0)
            QMetaObject::invokeMethod(window, "Ensure_Built", Qt::DirectConnection);
}

void Quit() {
    if (qEnvironmentVariableIsSet("SW52L07_BENCH_BUILD_ALL")) Build_Every_Window();
    Write_Peak_Rss();
    QCoreApplication::quit();
}

class Quit_After_Paint : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override {
        // Any widget's first paint: a window whose page scrolls is painted by
        // its children only, and never gets a paint event of its own.
        if (!armed_ && event->type() == QEvent::Paint && object->isWidgetType()) {
            armed_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), &Quit);
        }
        return false;
    }

  private:
    bool armed_ = false;
};

void Install_Quit_After_Paint() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new Quit_After_Paint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install_Quit_After_Paint)
