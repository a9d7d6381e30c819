#include "GetAlgAB.h"

#include <cmath>

int GetAlgAB(QVector<float> x, QVector<float> y, int n, float& a, float& b)
{
    a = 0;
    b = 0;
    // Callers pass their list lengths; a count beyond either list is refused
    // rather than read past the end.
    if (n < 2 || n > x.size() || n > y.size())
        return 0;

    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double sxy = 0;
    for (int i = 0; i < n; ++i) {
        const float xi = x[i];
        const float yi = y[i];
        // The products stay single precision, as on the instrument; only the sums are double.
        const float xx = xi * xi;
        const float xy = xi * yi;
        sx += xi;
        sy += yi;
        sxx += xx;
        sxy += xy;
    }
    const double d = sx * sx - n * sxx;
    if (std::fabs(d) <= 0.001)
        return 0;
    const float slope = float((sx * sy - n * sxy) / d);
    a = slope;
    b = float((sy - double(slope) * sx) / n);
    return 1;
}
