/*
 * Watches the events of the whole application and keeps a text file describing the visible windows
 * and their controls. The event filter only starts a single-shot timer; when it fires, Write takes
 * a fresh snapshot from Describe and replaces the file. No state is carried from one snapshot to
 * the next except the sequence number, so a reader can tell a new map from an old one.
 */
#include "CWidgetMap.h"

#include "CTouchCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

// Rewrites follow the last change by this long, so a burst of changes (a
// dialog laying itself out) is written once.
const int kSettleMs = 60;

// Keeps one record on one line: a tab would split a field and a line break would split the record.
QString Flat(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QString());
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

QString Box(const QWidget* w)
{
    // Child widgets hold positions relative to their parent, so the corner is mapped to the
    // screen. The result is four tab-separated fields that fill a single place marker in the
    // callers.
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1\t%2\t%3\t%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

// A field as the screen shows it: a typed password never reaches the file.
QString FieldText(const QLineEdit* edit)
{
    switch (edit->echoMode()) {
    case QLineEdit::Normal:
        return edit->text();
    case QLineEdit::NoEcho:
        return QString();
    default:
        // One bullet for each character, so the length still shows, as it does on the screen.
        return QString(edit->text().size(), QChar(0x25CF));
    }
}

QString ClassOf(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}

} // namespace

void CWidgetMap::InstallFromEnvironment()
{
    const QString path = qEnvironmentVariable("ZEV_WIDGET_MAP");
    // The filter needs an existing application object, so this has to run after QApplication is
    // constructed; qApp then owns the map.
    if (path.isEmpty() || !qApp)
        return;
    qApp->installEventFilter(new CWidgetMap(path, qApp));
}

CWidgetMap::CWidgetMap(const QString& path, QObject* parent)
    : QObject(parent), m_strPath(path), m_pTimer(new QTimer(this))
{
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(kSettleMs);
    connect(m_pTimer, &QTimer::timeout, this, &CWidgetMap::Write);
    // Started at once, so a first map is written even if no watched event arrives; it needs the
    // event loop to be running.
    m_pTimer->start();
}

bool CWidgetMap::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
    // Paint stands in for changes that have no event of their own in this list, such as a new text
    // or a pressed key.
    case QEvent::Paint:
        // A running timer is left alone, so the write comes about 60 ms after the first event of a
        // burst. Restarting it each time would let steady repainting put the write off for ever.
        if (watched->isWidgetType() && !m_pTimer->isActive())
            m_pTimer->start();
        break;
    default:
        break;
    }
    // The event is passed on in every case; the map observes and never swallows input.
    return QObject::eventFilter(watched, event);
}

// Reads live widgets, so it must run in the GUI thread. Every call walks all visible top-level
// windows again, which is why the timer limits how often Write asks for it.
QString CWidgetMap::Describe(int sequence)
{
    QStringList lines;
    lines << QStringLiteral("seq\t%1").arg(sequence);
    if (QWidget* modal = QApplication::activeModalWidget())
        lines << QStringLiteral("modal\t%1\t%2").arg(ClassOf(modal)).arg(modal->isVisible() ? 1 : 0);
    else
        lines << QStringLiteral("modal\tnone");
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QString cls = ClassOf(top);
        lines << QStringLiteral("window\t%1\t%2\t%3\t%4\t%5")
                     .arg(cls, top->objectName(), Box(top))
                     .arg(top->isActiveWindow() ? 1 : 0)
                     .arg(Flat(top->windowTitle()));
        if (const CTouchCatcher* catcher = CTouchCatcher::Installed())
            lines << QStringLiteral("page\t%1\t%2\t%3")
                         .arg(cls)
                         .arg(catcher->PageSerial(top->windowHandle()))
                         .arg(catcher->GuardLeftMs(top->windowHandle()));
        for (QAbstractButton* key : top->findChildren<QAbstractButton*>()) {
            // A key without an object name could not be told apart by the reader, so it is left
            // out, as are nameless fields and labels below.
            if (!key->isVisible() || key->objectName().isEmpty())
                continue;
            const CTouchCatcher* catcher = CTouchCatcher::Installed();
            lines << QStringLiteral("key\t%1\t%2\t%3\t%4\t%5\t%6\t%7")
                         .arg(cls, key->objectName(), Box(key))
                         .arg(key->isEnabled() ? 1 : 0)
                         .arg(key->isDown() ? 1 : 0)
                         .arg(Flat(key->text()))
                         .arg(catcher ? catcher->KeyGuardLeftMs(key) : 0);
        }
        for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
            QTabBar* bar = tabs->tabBar();
            if (!bar->isVisible())
                continue;
            // Tabs are not widgets and have no geometry of their own: each rectangle comes from
            // the bar in the bar's coordinates and is mapped to the screen.
            for (int i = 0; i < bar->count(); ++i) {
                const QRect r = bar->tabRect(i);
                const QPoint at = bar->mapToGlobal(r.topLeft());
                lines << QStringLiteral("tab\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                             .arg(cls, tabs->objectName())
                             .arg(i)
                             .arg(at.x())
                             .arg(at.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(i == bar->currentIndex() ? 1 : 0)
                             .arg(Flat(bar->tabText(i)));
            }
        }
        for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || edit->objectName().isEmpty())
                continue;
            // All four texts go in with one call, so a percent sign typed into the field stays as
            // it is.
            lines << QStringLiteral("edit\t%1\t%2\t%3\t%4")
                         .arg(cls, edit->objectName(), Box(edit), Flat(FieldText(edit)));
        }
        for (QLabel* label : top->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->objectName().isEmpty() || label->text().isEmpty())
                continue;
            lines << QStringLiteral("label\t%1\t%2\t%3").arg(cls, label->objectName(), Flat(label->text()));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CWidgetMap::Write()
{
    // QSaveFile writes to a temporary file and renames it in commit(), so a reader finds either
    // the old map or the new one, never half of one.
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The number rises only once the file could be opened; the first map carries 1.
    file.write(Describe(++m_nSequence).toUtf8());
    file.commit();
}
