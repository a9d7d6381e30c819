#include "CInspection.h"

CInspection::CInspection() = default;
