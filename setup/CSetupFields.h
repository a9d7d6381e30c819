#pragma once

#include <QString>

// What the set-up pages' keypads allow in each field. Titles are untranslated
// source texts in the context of the page that shows them (translate them there).
struct SNumField
{
    const char* name;  // object name of the line edit
    const char* title; // field name on the keypad
    float min;
    float max;
    int decimals;
};

struct STextField
{
    const char* name;
    const char* title;
    int maxLength;
};

class CSetupFields
{
public:
    // Number fields of the set-up dialog; the pile fields are named for the
    // anchor of a rock-anchor test (type 2). Null for another field.
    static const SNumField* SetNumber(const QString& name, int testType);
    // Text fields of the set-up dialog; null for another field.
    static const STextField* SetText(const QString& name);
    // Fields of the pile-parameter dialog: both segment lengths run from 0 to
    // the test's pile length (a length of 0 leaves them without a range).
    static SNumField PegNumber(const QString& name, float pileLength, bool* found);
};
