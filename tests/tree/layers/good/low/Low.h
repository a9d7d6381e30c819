/*
 * Declares Low, a function without arguments that returns an int.
 */
#pragma once

int Low();
