#include "CModalAnswerer.h"

#include "CClock.h"
#include "CModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <memory>

namespace {

CModalAnswerer*& Installed()
{
    static CModalAnswerer* current = nullptr;
    return current;
}

QAbstractButton* Key(QDialog* dialog, const QString& name)
{
    return dialog->findChild<QAbstractButton*>(name);
}

// Clicks a key the way a touch does (press, release, click); a hidden or
// disabled key cannot be touched and is left alone.
bool Click(QDialog* dialog, const QString& name)
{
    QAbstractButton* key = Key(dialog, name);
    return CModalAnswerer::Press(key);
}

QString NumberKey(QChar c)
{
    if (c.isDigit())
        return QStringLiteral("Btn") + c;
    if (c == QLatin1Char('.'))
        return QStringLiteral("BtnDot");
    if (c == QLatin1Char('-'))
        return QStringLiteral("BtnSign");
    return QString();
}

QString SymbolKey(QChar c)
{
    static const char kSymbols[] = "#,!^_%-+"; // BtnS1 .. BtnS8
    for (int i = 0; kSymbols[i]; ++i) {
        if (c == QLatin1Char(kSymbols[i]))
            return QStringLiteral("BtnS%1").arg(i + 1);
    }
    return QString();
}

void TypeCharacter(QDialog* dialog, QChar c)
{
    if (c == QLatin1Char(' ')) {
        Click(dialog, QStringLiteral("BtnNull"));
        return;
    }
    if (c.isDigit()) {
        Click(dialog, QStringLiteral("Btn") + c);
        return;
    }
    const ushort u = c.unicode();
    const bool upper = u >= 'A' && u <= 'Z';
    const bool lower = u >= 'a' && u <= 'z';
    if (upper || lower) {
        QAbstractButton* a = Key(dialog, QStringLiteral("BtnA"));
        const bool padUpper = a && a->text() == QLatin1String("A");
        if (padUpper != upper)
            Click(dialog, QStringLiteral("BtnChar"));
        Click(dialog, QStringLiteral("Btn") + c.toUpper());
        return;
    }
    const QString symbol = SymbolKey(c);
    if (!symbol.isEmpty())
        Click(dialog, symbol);
}

bool ClickByText(QDialog* dialog, const QString& prefix, int first, int last, const QString& text)
{
    for (int i = first; i <= last; ++i) {
        QAbstractButton* key = Key(dialog, prefix + QString::number(i));
        if (key && !key->isHidden() && key->isEnabled() && key->text() == text)
            return CModalAnswerer::Press(key);
    }
    return false;
}

// The operator is at work while an answer waits for its dialog to come up:
// a test clock stands still meanwhile. The dialog's modal wait would
// otherwise count as idle, and the program's other threads would run on
// through as much virtual time as the window system's real-time steps take
// on a loaded machine.
class CAnswerHold
{
public:
    CAnswerHold() { Take(); }
    ~CAnswerHold() { Release(); }
    void Take()
    {
        if (m_pClock)
            return;
        m_pClock = CClock::Get();
        m_pClock->HoldLoop();
    }
    void Release()
    {
        // A clock changed meanwhile has never heard of this hold.
        if (m_pClock && CClock::Get() == m_pClock)
            m_pClock->ReleaseLoop();
        m_pClock = nullptr;
    }
    CAnswerHold(const CAnswerHold&) = delete;
    CAnswerHold& operator=(const CAnswerHold&) = delete;

private:
    CClock* m_pClock = nullptr;
};

// Runs work once the dialog is on the screen and on top. A person touches a
// key where it is drawn, and a full-screen window (the character pad) is
// drawn only once the window system has given it the whole screen, after
// show(): a press made before that lands where the key no longer stands. And a person
// answers the dialog on top first: one that opened over this one (a second
// notice from a queued signal, say) blocks it until it is closed. A dialog
// that never gets there is worked after a limit far above any machine's need,
// so that a test fails instead of hanging.
void WhenOnScreen(QPointer<CModalDialog> dialog, const std::function<void()>& work,
                  const std::shared_ptr<CAnswerHold>& hold, qint64 deadline = 0)
{
    if (!dialog)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (deadline == 0)
        deadline = now + 60 * 1000;
    QWindow* window = dialog->windowHandle();
    const bool exposed = !window || window->isExposed() || !dialog->isFullScreen();
    if ((exposed && QApplication::activeModalWidget() == dialog) || now > deadline ||
        !dialog->IsRunningModal()) {
        // The answer's keys may leave the dialog waiting for the program's
        // threads, which need the clock to run.
        hold->Release();
        work();
        return;
    }
    // The window system's next events expose it at once; a dialog on top
    // takes its own time to be answered, and may wait for the program's
    // threads meanwhile: it holds the clock for itself alone.
    if (exposed)
        hold->Release();
    else
        hold->Take();
    QTimer::singleShot(exposed ? 5 : 0, dialog,
                       [dialog, work, hold, deadline] { WhenOnScreen(dialog, work, hold, deadline); });
}

} // namespace

CModalAnswerer::CModalAnswerer() : m_pPrevious(Installed())
{
    Installed() = this;
}

CModalAnswerer::~CModalAnswerer()
{
    Installed() = m_pPrevious;
}

CModalAnswerer* CModalAnswerer::Current()
{
    return Installed();
}

void CModalAnswerer::Push(AnswerFn answer)
{
    m_queue.append(std::move(answer));
}

void CModalAnswerer::PushKeys(const QStringList& keys)
{
    Push([keys](QDialog* dialog) {
        for (const QString& key : keys)
            Click(dialog, key);
    });
}

void CModalAnswerer::PushAccept()
{
    Push([](QDialog* dialog) {
        if (!Click(dialog, QStringLiteral("BtnOK")))
            dialog->accept();
    });
}

void CModalAnswerer::PushReject()
{
    Push([](QDialog* dialog) {
        for (const char* name : {"BtnCancle", "BtnCancel", "BtnQuit"}) {
            if (Click(dialog, QLatin1String(name)))
                return;
        }
        // The pick pad's cancel key is key 16 when it reads its cancel text.
        if (dialog->inherits("CDlgKeySel") && Click(dialog, QStringLiteral("Btn16")))
            return;
        dialog->reject();
    });
}

void CModalAnswerer::PushSecondOk()
{
    PushKeys({QStringLiteral("BtnOK2")});
}

void CModalAnswerer::PushNumber(const QString& text, bool ok)
{
    Push([text, ok](QDialog* dialog) {
        Click(dialog, QStringLiteral("BtnClear"));
        for (QChar c : text) {
            const QString key = NumberKey(c);
            if (!key.isEmpty())
                Click(dialog, key);
        }
        Click(dialog, ok ? QStringLiteral("BtnOK") : QStringLiteral("BtnCancle"));
    });
}

void CModalAnswerer::PushText(const QString& text, bool ok)
{
    Push([text, ok](QDialog* dialog) {
        Click(dialog, QStringLiteral("BtnClear"));
        for (QChar c : text)
            TypeCharacter(dialog, c);
        Click(dialog, ok ? QStringLiteral("BtnOK") : QStringLiteral("BtnCancle"));
    });
}

void CModalAnswerer::PushPick(const QString& text)
{
    Push([text](QDialog* dialog) {
        if (ClickByText(dialog, QStringLiteral("Btn"), 1, 16, text))
            return;
        // The paged list: look page by page from the one shown.
        for (;;) {
            if (ClickByText(dialog, QStringLiteral("BtnSel"), 1, 14, text))
                return;
            if (!Click(dialog, QStringLiteral("BtnNext")))
                break;
        }
        dialog->reject();
    });
}

void CModalAnswerer::PushColor(int swatch)
{
    Push([swatch](QDialog* dialog) {
        QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("LBColor_%1").arg(swatch));
        if (!label)
            return;
        const QPoint centre = label->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, label->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
    });
}

void CModalAnswerer::PushDateTime(const QDateTime& value, bool ok)
{
    Push([value, ok](QDialog* dialog) {
        if (QDateTimeEdit* field = dialog->findChild<QDateTimeEdit*>())
            field->setDateTime(value);
        Click(dialog, ok ? QStringLiteral("BtnOK") : QStringLiteral("BtnCancel"));
    });
}

void CModalAnswerer::SetDefault(AnswerFn answer)
{
    m_default = std::move(answer);
}

void CModalAnswerer::SetPresser(PressFn presser)
{
    m_presser = std::move(presser);
}

bool CModalAnswerer::Press(QAbstractButton* key)
{
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    CModalAnswerer* self = Installed();
    if (self && self->m_presser && key->isVisible())
        return self->m_presser(key);
    key->click();
    return true;
}

int CModalAnswerer::Unanswered() const
{
    int count = 0;
    for (const CModalRecord& record : m_records) {
        if (!record.bAnswered)
            ++count;
    }
    return count;
}

bool CModalAnswerer::Consult(QDialog* dialog, int& result)
{
    CModalAnswerer* self = Installed();
    if (!self || !dialog)
        return false;

    CModalRecord record;
    record.strClass = QString::fromLatin1(dialog->metaObject()->className());
    record.strTitle = dialog->windowTitle();
    if (CModalDialog* modal = qobject_cast<CModalDialog*>(dialog))
        record.strText = modal->ModalText();
    const int index = self->m_records.size();
    self->m_records.append(record);

    AnswerFn answer;
    if (!self->m_queue.isEmpty())
        answer = self->m_queue.takeFirst();
    else
        answer = self->m_default;

    // Shared with the answer's timer, which may outlive this call.
    auto closed = std::make_shared<bool>(false);
    const QMetaObject::Connection connection =
        QObject::connect(dialog, &QDialog::finished, [closed](int) { *closed = true; });
    dialog->setResult(QDialog::Rejected);
    CModalDialog* modal = qobject_cast<CModalDialog*>(dialog);
    if (self->m_presser && modal) {
        // Shown and modal first; the answer works it from inside its wait,
        // as a person would once it is up.
        QPointer<CModalDialog> guard(modal);
        auto work = [guard, answer, closed] {
            if (!guard || *closed || !guard->IsRunningModal())
                return;
            if (answer)
                answer(guard);
            if (guard && !*closed)
                guard->reject();
            // A dialog that refuses to be rejected still leaves the wait.
            if (guard && !*closed)
                guard->hide();
        };
        auto hold = std::make_shared<CAnswerHold>();
        QTimer::singleShot(0, modal, [guard, work, hold] { WhenOnScreen(guard, work, hold); });
        result = modal->RunModal();
        QObject::disconnect(connection);
    } else {
        if (answer)
            answer(dialog);
        QObject::disconnect(connection);
        if (!*closed)
            dialog->reject();
        result = dialog->result();
    }

    // Nested dialogs may have appended records meanwhile; this one keeps its place.
    CModalRecord& mine = self->m_records[index];
    mine.bAnswered = bool(answer);
    mine.bClosed = *closed;
    mine.nResult = result;
    return true;
}
