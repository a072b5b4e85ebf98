// The engine fixture of the data tests (a fresh database on every engine the test script started), built into
// this test program as well.
#include "../data/DataStoreFixture.cpp"
#include "../data/TestDatabase.cpp"
