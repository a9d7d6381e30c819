/*
 * Declares the single function Mid and passes Low.h on to includers.
 */
#pragma once

#include "Low.h"

int Mid();
