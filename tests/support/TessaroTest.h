#ifndef TESSARO_TEST_SUPPORT_H
#define TESSARO_TEST_SUPPORT_H
// Starts the library (PoTessaro::init, which starts the scene-graph library) once per test
// program; later calls do nothing.
void tessaroTestInit();
#endif
