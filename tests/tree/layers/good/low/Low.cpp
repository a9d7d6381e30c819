/*
 * Defines Low, which takes no arguments and returns the constant 1.
 */
#include "Low.h"

#include <QString>

int Low()
{
    return 1;
}
