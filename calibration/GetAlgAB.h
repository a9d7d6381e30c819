#pragma once

#include <QVector>

// Least-squares straight line y = a * x + b through the first n points of x and y
// (sums in double precision). Returns 1 with a (slope) and b (intercept) set, or
// 0 with both 0 when n < 2, n exceeds either list, or the x values are too close
// together to fix a line (|(Σx)² − n·Σx²| ≤ 0.001).
int GetAlgAB(QVector<float> x, QVector<float> y, int n, float& a, float& b);
