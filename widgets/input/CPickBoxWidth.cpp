/*
 * Measures what the style takes from a trial box, then adds it to the widest text.
 */
#include "CPickBoxWidth.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

int CPickBoxWidth::ForItems(const QComboBox* combo, const QFont& font, const QStringList& texts)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    // initFrom fills in only general widget state, so the combo's own options are set here.
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    // What the style keeps round the field is the same at any width.
    const int probe = 200;
    opt.rect = QRect(0, 0, probe, 100);
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, fm.horizontalAdvance(text));
    // A field of 170 in the 200 probe and a widest text of 90 give 90 + 2 + 30 = 122.
    return widest + 2 + probe - field.width();
}

int CPickBoxWidth::ForItems(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return ForItems(combo, combo->font(), texts);
}
