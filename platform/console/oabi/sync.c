/* The atomic operations GCC calls on an ARMv4T (it has no instruction for
 * them), in place of libgcc's, which jump into the kernel's user helper page:
 * Linux 2.4 has none. Plain code is enough here: the program has one thread
 * (the C library refuses to make more), the CPU is a uniprocessor, and nothing
 * but a signal handler could run between a load and its store; the game's
 * handlers make no atomic updates. */
#include <stdint.h>

#define OPS(N, T) \
    T fetch_add_##N(volatile T *p, T v) __asm__("__sync_fetch_and_add_" #N); \
    T fetch_add_##N(volatile T *p, T v) { T o = *p; *p = o + v; return o; } \
    T fetch_sub_##N(volatile T *p, T v) __asm__("__sync_fetch_and_sub_" #N); \
    T fetch_sub_##N(volatile T *p, T v) { T o = *p; *p = o - v; return o; } \
    T fetch_or_##N(volatile T *p, T v) __asm__("__sync_fetch_and_or_" #N); \
    T fetch_or_##N(volatile T *p, T v) { T o = *p; *p = o | v; return o; } \
    T fetch_and_##N(volatile T *p, T v) __asm__("__sync_fetch_and_and_" #N); \
    T fetch_and_##N(volatile T *p, T v) { T o = *p; *p = o & v; return o; } \
    T fetch_xor_##N(volatile T *p, T v) __asm__("__sync_fetch_and_xor_" #N); \
    T fetch_xor_##N(volatile T *p, T v) { T o = *p; *p = o ^ v; return o; } \
    T fetch_nand_##N(volatile T *p, T v) __asm__("__sync_fetch_and_nand_" #N); \
    T fetch_nand_##N(volatile T *p, T v) { T o = *p; *p = ~(o & v); return o; } \
    T add_fetch_##N(volatile T *p, T v) __asm__("__sync_add_and_fetch_" #N); \
    T add_fetch_##N(volatile T *p, T v) { return *p = *p + v; } \
    T sub_fetch_##N(volatile T *p, T v) __asm__("__sync_sub_and_fetch_" #N); \
    T sub_fetch_##N(volatile T *p, T v) { return *p = *p - v; } \
    T or_fetch_##N(volatile T *p, T v) __asm__("__sync_or_and_fetch_" #N); \
    T or_fetch_##N(volatile T *p, T v) { return *p = *p | v; } \
    T and_fetch_##N(volatile T *p, T v) __asm__("__sync_and_and_fetch_" #N); \
    T and_fetch_##N(volatile T *p, T v) { return *p = *p & v; } \
    T xor_fetch_##N(volatile T *p, T v) __asm__("__sync_xor_and_fetch_" #N); \
    T xor_fetch_##N(volatile T *p, T v) { return *p = *p ^ v; } \
    T nand_fetch_##N(volatile T *p, T v) __asm__("__sync_nand_and_fetch_" #N); \
    T nand_fetch_##N(volatile T *p, T v) { return *p = ~(*p & v); } \
    T val_cas_##N(volatile T *p, T o, T n) __asm__("__sync_val_compare_and_swap_" #N); \
    T val_cas_##N(volatile T *p, T o, T n) { T c = *p; if (c == o) *p = n; return c; } \
    _Bool bool_cas_##N(volatile T *p, T o, T n) __asm__("__sync_bool_compare_and_swap_" #N); \
    _Bool bool_cas_##N(volatile T *p, T o, T n) { if (*p != o) return 0; *p = n; return 1; } \
    T test_and_set_##N(volatile T *p, T v) __asm__("__sync_lock_test_and_set_" #N); \
    T test_and_set_##N(volatile T *p, T v) { T o = *p; *p = v; return o; } \
    void release_##N(volatile T *p) __asm__("__sync_lock_release_" #N); \
    void release_##N(volatile T *p) { *p = 0; }

OPS(1, uint8_t)
OPS(2, uint16_t)
OPS(4, uint32_t)
OPS(8, uint64_t)

/* One core: there is nothing to order but the compiler's own moves. */
void synchronize(void) __asm__("__sync_synchronize");
void synchronize(void) { __asm__ __volatile__("" : : : "memory"); }
