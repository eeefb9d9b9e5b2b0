// A library that loads but offers neither entry point of the structure checker.
extern "C" __attribute__((visibility("default"))) int scanLibraryVersion()
{
    return 0;
}
