#pragma once

// The inspection order bound to a test; empty until an order is chosen.
class CInspection
{
public:
    CInspection();
};
