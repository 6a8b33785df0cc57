/*
 * Defines an empty Base whose header needs no include of its own.
 */
#pragma once
struct Base {};
