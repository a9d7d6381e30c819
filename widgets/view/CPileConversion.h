#pragma once

// The self-balanced test's conversion of a load and a measured displacement
// into the equivalent load and displacement of a test loaded at the pile top.
//
// The formulas divide by the modulus, the cross-section and the resistance
// ratio; parameters that are not positive (or not finite) make the
// conversion invalid, and the combined curves are then left empty rather
// than drawn from infinities.
class CPileConversion
{
public:
    // upLen: upper segment length (m); modulus (kN/mm^2); density (kg/m^3);
    // ratio: uplift-to-compression resistance ratio; diameter (mm).
    CPileConversion(float upLen, float modulus, float density, float ratio, float diameter);

    bool IsValid() const { return m_bValid; }
    // Cross-section area (mm^2), pi taken as 3.14.
    float Area() const { return m_fArea; }
    // Weight of the upper segment (kN), unrounded.
    float Weight() const { return m_fWeight; }
    // The weight as the lists use it: written with two decimals and read back.
    float WeightRounded() const { return m_fWeightRounded; }

    // Elastic shortening of the upper segment under load q (mm).
    float Elastic(float q) const;
    // Equivalent load and displacement for load q and displacement s, with the
    // rounded weight (lists) or the unrounded one (stage labels).
    void Convert(float q, float s, bool roundedWeight, float& qOut, float& sOut) const;

private:
    bool m_bValid;
    float m_fUpLen;
    float m_fModulus;
    float m_fRatio;
    float m_fArea;
    float m_fWeight;
    float m_fWeightRounded;
};
