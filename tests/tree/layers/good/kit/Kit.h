/*
 * Forward-declares Kit and brings in Mid.h for its includers.
 */
#pragma once

#include "Mid.h"

class Kit;
