"""Builds the placeholder asset pack: labelled pictures, particle lists and tones."""
