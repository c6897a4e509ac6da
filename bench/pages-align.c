/* Alignment of a true text with a reading, for bench/pages.
 *
 *   pages-align chars|words < INPUT
 *
 * INPUT: "n m", then n tokens of the truth, m tokens of the reading, n folded
 * tokens of the truth and m folded tokens of the reading (whitespace-separated
 * integers: code points for characters, word numbers for words; a folded token
 * is the token with case folded away).
 *
 * Both modes print "dist D", the Levenshtein distance (unit costs).
 * words: also "pairs i j ..." for the truth tokens that the distance's
 * alignment matches to an equal token of the reading (0-based indices).
 * chars: also "kinds sub S case C ins I del E split P merge M" from a second
 * alignment that knows two more moves, each costing 1.5: one truth character
 * read as two others (split) and two read as one other (merged); a
 * substitution that differs only in case is counted as case.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long *read_ints(long n)
{
    long *v = malloc(sizeof(long) * (size_t)(n + 1));
    if (!v) exit(3);
    for (long i = 0; i < n; i++)
        if (scanf("%ld", &v[i]) != 1) exit(2);
    return v;
}

int main(int argc, char **argv)
{
    if (argc != 2 || (strcmp(argv[1], "chars") && strcmp(argv[1], "words"))) {
        fprintf(stderr, "usage: pages-align chars|words < input\n");
        return 2;
    }
    int chars = strcmp(argv[1], "chars") == 0;
    long n, m;
    if (scanf("%ld %ld", &n, &m) != 2) return 2;
    long *a = read_ints(n), *b = read_ints(m), *fa = read_ints(n), *fb = read_ints(m);
    size_t w = (size_t)m + 1;

    /* Plain distance, with a move table for the words' pairs. */
    unsigned char *mv = malloc((size_t)(n + 1) * w);
    long *prev = malloc(sizeof(long) * w), *cur = malloc(sizeof(long) * w);
    if (!mv || !prev || !cur) return 3;
    for (long j = 0; j <= m; j++) { prev[j] = j; mv[j] = 2; }
    for (long i = 1; i <= n; i++) {
        cur[0] = i;
        mv[(size_t)i * w] = 1;
        for (long j = 1; j <= m; j++) {
            long d = prev[j - 1] + (a[i - 1] != b[j - 1]);
            unsigned char k = 0;
            if (prev[j] + 1 < d) { d = prev[j] + 1; k = 1; }
            if (cur[j - 1] + 1 < d) { d = cur[j - 1] + 1; k = 2; }
            cur[j] = d;
            mv[(size_t)i * w + j] = k;
        }
        long *t = prev; prev = cur; cur = t;
    }
    printf("dist %ld\n", prev[m]);
    if (!chars) {
        printf("pairs");
        long i = n, j = m, cap = 16, np = 0;
        long *pi = malloc(sizeof(long) * cap * 2);
        while (i > 0 || j > 0) {
            unsigned char k = mv[(size_t)i * w + j];
            if (i > 0 && j > 0 && k == 0) {
                if (a[i - 1] == b[j - 1]) {
                    if (np == cap) { cap *= 2; pi = realloc(pi, sizeof(long) * cap * 2); }
                    pi[2 * np] = i - 1; pi[2 * np + 1] = j - 1; np++;
                }
                i--; j--;
            } else if (i > 0 && (k == 1 || j == 0)) i--;
            else j--;
        }
        for (long p = np - 1; p >= 0; p--) printf(" %ld %ld", pi[2 * p], pi[2 * p + 1]);
        printf("\n");
        return 0;
    }

    /* The alignment by kinds, costs doubled to stay integral. */
    long *c0 = malloc(sizeof(long) * w), *c1 = malloc(sizeof(long) * w), *c2 = malloc(sizeof(long) * w);
    if (!c0 || !c1 || !c2) return 3;
    /* moves: 0 match, 1 sub, 2 case, 3 del, 4 ins, 5 split, 6 merge */
    for (long j = 0; j <= m; j++) { c1[j] = 2 * j; mv[j] = 4; }
    for (long i = 1; i <= n; i++) {
        c2[0] = 2 * i;
        mv[(size_t)i * w] = 3;
        for (long j = 1; j <= m; j++) {
            long ai = a[i - 1], bj = b[j - 1];
            unsigned char k;
            long d;
            if (ai == bj) { d = c1[j - 1]; k = 0; }
            else if (fa[i - 1] == fb[j - 1]) { d = c1[j - 1] + 2; k = 2; }
            else { d = c1[j - 1] + 2; k = 1; }
            if (c1[j] + 2 < d) { d = c1[j] + 2; k = 3; }
            if (c2[j - 1] + 2 < d) { d = c2[j - 1] + 2; k = 4; }
            if (j >= 2 && c1[j - 2] + 3 < d && b[j - 2] != ai && bj != ai) { d = c1[j - 2] + 3; k = 5; }
            if (i >= 2 && c0[j - 1] + 3 < d && a[i - 2] != bj && ai != bj) { d = c0[j - 1] + 3; k = 6; }
            c2[j] = d;
            mv[(size_t)i * w + j] = k;
        }
        long *t = c0; c0 = c1; c1 = c2; c2 = t;
    }
    long count[7] = {0};
    long i = n, j = m;
    while (i > 0 || j > 0) {
        unsigned char k = i == 0 ? 4 : j == 0 ? 3 : mv[(size_t)i * w + j];
        count[k]++;
        if (k <= 2) { i--; j--; }
        else if (k == 3) i--;
        else if (k == 4) j--;
        else if (k == 5) { i--; j -= 2; }
        else { i -= 2; j--; }
    }
    printf("kinds sub %ld case %ld ins %ld del %ld split %ld merge %ld\n", count[1], count[2],
           count[4], count[3], count[5], count[6]);
    return 0;
}
