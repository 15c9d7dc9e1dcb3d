#ifndef TESSARO_TEST_SUPPORT_H
#define TESSARO_TEST_SUPPORT_H
// Starts the scene-graph library (and, once it exists, Tessaro) once per test program.
void tessaroTestInit();
#endif
