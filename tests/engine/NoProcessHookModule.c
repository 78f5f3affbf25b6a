/* A module without the Process entry point, which the engine must refuse. */
int Configure(void **context, int argc, char *argv[]) {
  (void)context;
  (void)argc;
  (void)argv;
  return 0;
}
