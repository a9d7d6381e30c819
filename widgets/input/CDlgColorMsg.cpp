/*
 * Offers sixteen fixed colours as labels and returns the pressed one in m_color. The constructor
 * paints each label through its palette and installs this dialog as its event filter; the filter
 * reads the colour back from that palette and accepts the dialog.
 */
#include "CDlgColorMsg.h"

#include "ui_CDlgColorMsg.h"

#include "CPadPlacement.h"

#include <QEvent>

namespace {

// Entry i belongs to swatch i + 1, so the order here sets the colours on the form: swatch 3 takes
// entry 2, blue.
const QColor kSwatches[16] = {
    QColor(255, 0, 0),     QColor(255, 255, 0),   QColor(0, 0, 255),     QColor(255, 0, 255),
    QColor(255, 192, 203), QColor(255, 128, 0),   QColor(160, 32, 240),  QColor(0, 255, 0),
    QColor(218, 178, 115), QColor(230, 230, 215), QColor(186, 110, 64),  QColor(220, 220, 255),
    QColor(0, 0, 0),       QColor(87, 33, 77),    QColor(128, 128, 128), QColor(255, 255, 255)};

} // namespace

CDlgColorMsg::CDlgColorMsg(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(new Ui::CDlgColorMsg)
{
    ui->setupUi(this);
    for (int i = 1; i <= 16; ++i) {
        QLabel* swatch = Swatch(i);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, kSwatches[i - 1]);
        swatch->setPalette(palette);
        // A label does not fill its background by default; without this the Window colour would
        // not show.
        swatch->setAutoFillBackground(true);
        swatch->installEventFilter(this);
    }
    const QRect screen = CPadPlacement::Screen();
    setFixedHeight(screen.height() / 2);
    setFixedWidth(screen.width() / 2);
}

CDlgColorMsg::~CDlgColorMsg()
{
    delete ui;
}

// Numbers count from 1; outside 1 to 16 the result is null.
QLabel* CDlgColorMsg::Swatch(int number) const
{
    QLabel* const swatches[16] = {ui->LBColor_1,  ui->LBColor_2,  ui->LBColor_3,  ui->LBColor_4,
                                  ui->LBColor_5,  ui->LBColor_6,  ui->LBColor_7,  ui->LBColor_8,
                                  ui->LBColor_9,  ui->LBColor_10, ui->LBColor_11, ui->LBColor_12,
                                  ui->LBColor_13, ui->LBColor_14, ui->LBColor_15, ui->LBColor_16};
    return (number >= 1 && number <= 16) ? swatches[number - 1] : nullptr;
}

bool CDlgColorMsg::eventFilter(QObject* object, QEvent* event)
{
    // Any mouse button picks. The press is consumed on a swatch, while presses elsewhere and other
    // events go to the base class.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 1; i <= 16; ++i) {
            QLabel* swatch = Swatch(i);
            if (object == swatch) {
                m_color = swatch->palette().color(QPalette::Window);
                accept();
                return true;
            }
        }
    }
    return CModalDialog::eventFilter(object, event);
}
