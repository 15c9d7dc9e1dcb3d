#ifndef TESSARO_PILOGGRADUATION_H
#define TESSARO_PILOGGRADUATION_H
// Graduation arithmetic of the logarithmic axes.
//
// Along a logarithmic axis a coordinate k stands for the value 10^k. The main graduations are the
// decades (the integers of the graduated range), the sub-graduations k + log10(m) for the
// multipliers m of a decade list. Pure functions: no nodes, no state. PoLogAxis and the polar
// logarithmic axis turn the results into geometry.

#include <vector>

class PiLogGraduation {
public:
  // Most multipliers one decade list holds.
  static constexpr int MAX_DECADE_LIST = 8;
  // Most decades (main graduations) one axis computes; a wider range is cut to this many from
  // its lower end.
  static constexpr int MAX_DECADES = 10000;

  // Text representations: the value in decimal, the multiplier alone, "10" with an exponent.
  enum Type { DECIMAL = 0, DIGIT = 1, TEN_POWER = 2 };

  // Automatic decade list for a range of `numDecades` decades: 2..9 for up to 2 decades, 2 4 6 8
  // up to 4, 3 6 9 up to 8, 4 8 up to 16, 5 up to 32, none beyond.
  static void autoDecadeList(int numDecades, std::vector<int>& list);

  // The multipliers of `values` that can give a graduation inside a decade (2 to 9), in the
  // order given, at most MAX_DECADE_LIST of them. The indices of the refused values are added
  // to `refused` when it is given.
  static void usableDecadeList(const unsigned short* values, int count, std::vector<int>& list,
                               std::vector<int>* refused = nullptr);

  struct Grads {
    std::vector<float> mainCoords; // decades, increasing
    std::vector<float> subCoords;  // sub-graduations, in the order of the decades and the list
    std::vector<int> subMantissas; // multiplier of each sub-graduation
    std::vector<int> subPowers;    // decade of each sub-graduation (value m x 10^power)
    bool capped = false;           // the range had more than MAX_DECADES decades
    long long numDecades = 0;      // decades of the range before the cap
    int firstPower = 0;            // decade of the first main graduation
  };
  // Graduations of the range [lo, hi] (either order). With `list` null the automatic list for
  // the number of decades is used and copied into `listInUse`; otherwise `list` is used as it
  // is. A non-finite or empty range gives no graduation.
  static void grads(double lo, double hi, const std::vector<int>* list, Grads& result, std::vector<int>& listInUse);

  // The text of a graduation, into `text` (and the exponent into `exponent` for TEN_POWER),
  // both buffers of `size` bytes. A decade is 10^power, another graduation mantissa x
  // 10^power. DECIMAL writes the value with as many decimals as the power is negative, DIGIT
  // the mantissa alone, TEN_POWER "10" (a decade) or "<mantissa>.10" and the power as
  // exponent. `append` (may be null) follows DECIMAL and DIGIT texts. Texts longer than the
  // buffer are cut; the decimals asked for are limited to what the buffer can show.
  static void text(bool isDecade, int type, int mantissa, int power, const char* append, char* text, char* exponent,
                   int size);

  // Smallest gap between neighbours of the two position lists taken together, at most 2; 1
  // when `b` is empty.
  static float minDistance(const float* a, int n, const float* b, int m);
};

#endif
