#ifndef TESSARO_DATEAXISTEXT_H
#define TESSARO_DATEAXISTEXT_H
// The texts of date representations are owned by them and freed with std::free.

// A copy of `text` that std::free releases; null for null (or when memory runs out).
char* copyDateText(const char* text);

#endif
