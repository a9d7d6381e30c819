// A harmless program of the build for the tests of the process runner: it
// prints each argument it was given on a line of its own and ends with 0, so
// a test sees exactly the argument list that reached a started program.
#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    return 0;
}
