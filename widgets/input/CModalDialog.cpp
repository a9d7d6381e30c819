#include "CModalDialog.h"

#include "CModalAnswerer.h"
#include "CScreenSize.h"

#include <QEventLoop>
#include <QPainter>
#include <QPointer>

CModalDialog::CModalDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

CModalDialog::~CModalDialog()
{
    if (m_pLoop)
        m_pLoop->exit();
}

int CModalDialog::exec()
{
    int result = 0;
    if (CModalAnswerer::Consult(this, result))
        return result;
    return RunModal();
}

int CModalDialog::RunModal()
{
    if (m_pLoop) {
        qWarning("CModalDialog::exec: the dialog is already being run");
        return -1;
    }
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A dialog already up (shown without exec()) goes down first: a window's
    // modality is changed only while it is hidden.
    if (isVisible())
        QDialog::setVisible(false);
    m_ownModality = windowModality();
    if (m_ownModality == Qt::NonModal)
        setWindowModality(Qt::ApplicationModal);
    setResult(0);

    QEventLoop loop;
    m_pLoop = &loop;
    QPointer<CModalDialog> guard(this);
    show();
    // Ended already while it was being shown: setVisible(false) let go of the loop.
    if (m_pLoop == &loop)
        loop.exec(QEventLoop::DialogExec);
    if (guard.isNull())
        return QDialog::Rejected;
    if (m_pLoop == &loop) {
        // The loop ended without the dialog (the program is quitting): it
        // goes down with the loop.
        QDialog::setVisible(false);
        m_pLoop = nullptr;
        setWindowModality(m_ownModality);
    }
    const int res = result();
    if (deleteOnClose)
        delete this;
    return res;
}

void CModalDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible || !m_pLoop)
        return;
    // Hidden or ended: off the modal stack now, back to its own modality
    // before anything can show it again, and the waiting exec() returns.
    QEventLoop* loop = m_pLoop;
    m_pLoop = nullptr;
    setWindowModality(m_ownModality);
    loop->exit();
}

void CModalDialog::StepAside()
{
    // The toolkit's own hide takes the window off the modal stack; the wait
    // and the modality stay for the return.
    QDialog::setVisible(false);
}

QString CModalDialog::ModalText() const
{
    return windowTitle();
}

void CModalDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    const QSize screen = CScreenSize::Size();
    const bool covers = width() >= screen.width() && height() >= screen.height();
    if (!isWindow() || covers || (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)) ||
        (windowFlags() & Qt::FramelessWindowHint))
        return;
    // The edge of a raised window: a dark outer line and a lighter one inside,
    // in the layout's margin, so no key or text is covered.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
