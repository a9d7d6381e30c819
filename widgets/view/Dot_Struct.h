#pragma once

#include <QVector>

// One curve point: x (load in kN or kPa, or minutes) and y (displacement in mm,
// or a displacement gradient), in this order.
struct Dot_Struct
{
    float x = 0.0f;
    float y = 0.0f;
};

Q_DECLARE_TYPEINFO(Dot_Struct, Q_PRIMITIVE_TYPE);
