#pragma once

#include <QString>

class QComboBox;

// The pick pad that stands in for a list's own pop-up on the conversion
// dialogs: opened at the list's top-left corner with the large font, offering
// the list's first nine entries. kind 1 or 3 lets a held key delete the jack
// or force-sensor file it names. true with chosen set when an entry was
// picked; false when the pad was cancelled.
bool PickOnListPad(QComboBox* list, const QString& title, int kind, QString& chosen);
