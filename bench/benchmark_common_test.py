"""How the benchmark compares programs over interleaved rounds: the interval of the median, the
pairing of rounds, and the order of the programs in each round."""

import unittest

from benchmark_common import Runs, median_interval, ratio_cell, rotated


class MedianIntervalTest(unittest.TestCase):
    def test_ranks_and_coverage_as_the_binomial_tables_give_them(self):
        # n, and the rank from each end of the 95 % order-statistics interval of its median.
        for n, rank in [(6, 1), (7, 1), (8, 1), (9, 2), (12, 3), (21, 6), (40, 14)]:
            with self.subTest(n=n):
                values = [float(value) for value in range(1, n + 1)]
                median, interval = median_interval(list(reversed(values)))
                self.assertEqual(median, (n + 1) / 2)
                self.assertEqual(interval, (float(rank), float(n + 1 - rank)))

    def test_no_interval_below_six_values(self):
        self.assertEqual(median_interval([3.0, 1.0, 2.0, 5.0, 4.0]), (3.0, None))
        self.assertEqual(median_interval([]), (None, None))


class RoundsTest(unittest.TestCase):
    def test_a_failed_start_drops_its_round_from_the_comparison_alone(self):
        runs = Runs()
        for program, floor in [(30.0, 20.0), (33.0, 30.0), (99.0, 10.0)]:
            runs.add("start", "program", {"paint": program})
            runs.add("start", "floor", {"paint": floor})
        runs.by_phase["start"]["floor"][2]["failed"] = ["never drew"]
        self.assertEqual(runs.pairs("start", "program", "floor", "paint"),
                         [(30.0, 20.0), (33.0, 30.0)])
        self.assertEqual(ratio_cell(runs.pairs("start", "program", "floor", "paint")),
                         "1.30× [too few rounds]")

    def test_each_round_begins_one_program_further_along(self):
        programs = ["program", "plain", "floor"]
        orders = [rotated(programs, round_number) for round_number in range(4)]
        self.assertEqual(orders, [["program", "plain", "floor"], ["plain", "floor", "program"],
                                  ["floor", "program", "plain"], ["program", "plain", "floor"]])


if __name__ == "__main__":
    unittest.main()
