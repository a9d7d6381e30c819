#include "Mid.h"
#include "Low.h"
