/* The bytes of each program's two lines, for its floor (FLOOR_SOMETHING or
   FLOOR_PELLOX). */
#if defined(FLOOR_SOMETHING)
#define FIRST "overflow occured\n"
#define SECOND "value  -9223372036854775808\n"
#else
#define FIRST "FuncA\n"
#define SECOND "FuncB\n"
#endif
