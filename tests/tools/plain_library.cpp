extern "C" int k77sTestNothing()
{
    return 0;
} // a shared library that is no plug-in
