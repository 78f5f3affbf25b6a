/* A video hook module for the tests: Configure takes the luma value to paint (argv[1]) and
 * Process fills the first plane of every picture with it. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  uint8_t *data[8];
  int linesize[8];
} Picture;

int Configure(void **context, int argc, char *argv[]) {
  if (argc < 2)
    return -1;
  int *value = malloc(sizeof *value);
  if (!value)
    return -1;
  *value = atoi(argv[1]);
  *context = value;
  return 0;
}

void Process(void *context, void *picture, int pixelFormat, int width, int height, int64_t pts) {
  (void)pixelFormat;
  (void)pts;
  Picture *p = picture;
  for (int y = 0; y < height; ++y)
    memset(p->data[0] + (size_t)y * p->linesize[0], *(int *)context, (size_t)width);
}

void Release(void *context) {
  free(context);
}
