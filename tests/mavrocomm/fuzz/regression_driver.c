/*
 * Runs the fuzz target over the files of a corpus folder, so that every input once found stays
 * checked in a normal build without a fuzzing compiler.
 */

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static int runFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        fprintf(stderr, "cannot read %s\n", path);
        return 0;
    }
    uint8_t data[65536];
    size_t size = fread(data, 1, sizeof data, file);
    fclose(file);
    LLVMFuzzerTestOneInput(data, size);
    return 1;
}

int main(int argc, char **argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        DIR *folder = opendir(argv[i]);
        if (!folder) {
            inputs += runFile(argv[i]);
            continue;
        }
        struct dirent *entry;
        while ((entry = readdir(folder)) != NULL) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            char path[4096];
            snprintf(path, sizeof path, "%s/%s", argv[i], entry->d_name);
            inputs += runFile(path);
        }
        closedir(folder);
    }
    printf("%d inputs ran without a crash\n", inputs);
    /* An empty corpus would check nothing. */
    return inputs > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
