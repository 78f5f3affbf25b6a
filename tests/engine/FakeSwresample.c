/* Stands in for libswresample in loader tests. The "old" build reports another major version and
   passes every other name on to the real library it links; the "incomplete" build has nothing
   but the version function. */
unsigned swresample_version(void) {
  return 3u << 16;
}
