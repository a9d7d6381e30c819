/*
 * Works out a pile segment's area and weight once, in the constructor, then turns measured loads
 * and displacements into equivalent ones. Convert relies on Elastic, and both check the validity
 * flag before dividing.
 */
#include "CPileConversion.h"

#include <QString>

#include <cmath>

CPileConversion::CPileConversion(float upLen, float modulus, float density, float ratio, float diameter)
    : m_fUpLen(upLen), m_fModulus(modulus), m_fRatio(ratio)
{
    const float half = diameter * 0.5f;
    m_fArea = 3.14f * half * half;
    // Density 2500, length 10 and diameter 1000 give 196.25 kN, with gravity taken as 10.
    m_fWeight = float(double(density) / 1000.0 / 1000.0 / 1000.0 * (double(upLen) * 1000.0) * 10.0 * 3.14 *
                      double(half) * double(half) / 1000.0);
    m_fWeightRounded = QString::number(double(m_fWeight), 'f', 2).toFloat();
    m_bValid = std::isfinite(upLen) && std::isfinite(density) && std::isfinite(m_fWeight) &&
               std::isfinite(modulus) && modulus > 0.0f && std::isfinite(ratio) && ratio > 0.0f &&
               std::isfinite(diameter) && diameter > 0.0f && std::isfinite(m_fArea) && m_fArea > 0.0f;
}

float CPileConversion::Elastic(float q) const
{
    if (!m_bValid)
        return 0.0f;
    return float(double(q) * double(m_fUpLen) * 1000.0 / (double(m_fModulus) * double(m_fArea)));
}

void CPileConversion::Convert(float q, float s, bool roundedWeight, float& qOut, float& sOut) const
{
    if (!m_bValid) {
        qOut = q;
        sOut = s;
        return;
    }
    const float w = roundedWeight ? m_fWeightRounded : m_fWeight;
    const float e = Elastic(q);
    const float net = q - w;
    // A load below the segment's weight stays as it is and only gains the elastic shortening.
    if (net < 0.0f) {
        qOut = q;
        sOut = e + s;
        return;
    }
    // With q 100, weight 20 and ratio 0.8, net is 80 and qOut is 200.
    qOut = q + net / m_fRatio;
    const float extra =
        float(double(net) * (double(m_fUpLen) * 1000.0) /
              ((double(m_fModulus) + double(m_fModulus)) * double(m_fArea) * double(m_fRatio)));
    sOut = (e + s) + extra;
}
